// A library with variables that can change, which the check of the game's libraries must name.
int gFrameCount = 1;
static int gCalls;
int CountCall() {
    return ++gCalls + gFrameCount;
}
