#include <cstdio>

int main()
{
    std::puts("Cellworld");
    return 0;
}
