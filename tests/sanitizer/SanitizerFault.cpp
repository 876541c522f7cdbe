// Commits one fault the sanitizers report, chosen by its argument, for the exit-code tests:
//   sanitizer_fault use-after-free | signed-overflow | leak
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

int useAfterFree() {
    int* cells = new int[4]{1, 2, 3, 4};
    delete[] cells;
    volatile int* stale = cells;
    return stale[1]; // heap-use-after-free
}

int signedOverflow(int step) {
    volatile int large = INT_MAX;
    const int sum = large + step; // signed integer overflow
    return sum == 0 ? 1 : 0;
}

// The only pointer to the block is dropped: the leak check at exit finds it.
int leak() {
    int* volatile lost = new int[16];
    lost[0] = 1;
    lost = nullptr;
    return lost == nullptr ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "use-after-free") == 0) {
        return useAfterFree();
    }
    if (argc == 2 && std::strcmp(argv[1], "signed-overflow") == 0) {
        return signedOverflow(argc - 1);
    }
    if (argc == 2 && std::strcmp(argv[1], "leak") == 0) {
        return leak();
    }
    std::fprintf(stderr, "usage: sanitizer_fault use-after-free|signed-overflow|leak\n");
    return 2;
}
