// What a C++ programmer writes without thinking about the cost: iostreams,
// std::setw, a dynamically linked libstdc++.
#include <iomanip>
#include <iostream>

int main() {
  std::cout << "Hauek dira lehenengo 20 zenbakien karratuak\n";
  for (int i = 1; i <= 20; ++i) std::cout << std::setw(11) << i * i;
  std::cout << '\n';
  return std::cout ? 0 : 1;
}
