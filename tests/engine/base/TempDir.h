#pragma once

// The engine tests' name for the shared temporary folder.
#include "support/TempFolder.h"

using TempDir = trelix::test::TempFolder;
