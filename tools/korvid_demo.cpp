#include "Korvid_Error.h"

#include <iostream>

int main() {
    std::cout << "korvid runtime demo\n";
    return 0;
}
