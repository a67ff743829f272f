print("Hauek dira lehenengo 20 zenbakien karratuak")
print("".join(f"{i * i:11d}" for i in range(1, 21)))
