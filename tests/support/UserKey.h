// A key of HKEY_CURRENT_USER, opened (and made when it is missing) for the
// tests that read and write the user's registry values themselves.
#pragma once

#include <windows.h>

#include "support/Handle.h"

namespace testsupport {

// `path` below HKEY_CURRENT_USER with `access`; throws HarnessError.
RegistryKey OpenUserKey(const char* path, REGSAM access);

}  // namespace testsupport
