// The probe's program: built, tested and installed in each folder.
int main() { return 0; }
