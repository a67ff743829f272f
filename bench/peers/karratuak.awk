BEGIN {
  print "Hauek dira lehenengo 20 zenbakien karratuak"
  for (i = 1; i <= 20; i++) printf "%11d", i * i
  print ""
}
