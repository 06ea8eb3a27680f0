// Compiled as part of the framework layer: the engine and the language codes sit below it.
#include "engine/Engine.h"
#include "engine/base/SystemLanguage.h"
#include "framework/randomize/Selector.h"
