// Random numbers: the game keeps its own generator; the platform only passes each number on.
#include "platform/Observer.h"
#include "platform/PlatformInternal.h"

void NoteRandom(int max, int result) {
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnRandom(max, result);
    }
}
