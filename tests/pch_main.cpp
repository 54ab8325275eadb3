// The program behind the tests' precompiled headers; it does nothing.
int main() { return 0; }
