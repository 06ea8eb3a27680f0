// Compiled as part of the framework layer: play sits above it, so this must not compile.
#include "play/world/TXWorld.h"
