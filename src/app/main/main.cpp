#include <cstdio>

int main() {
    std::puts("trelix: nothing to run yet");
    return 0;
}
