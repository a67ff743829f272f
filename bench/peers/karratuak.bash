echo "Hauek dira lehenengo 20 zenbakien karratuak"
for ((i = 1; i <= 20; i++)); do printf '%11d' $((i * i)); done
echo
