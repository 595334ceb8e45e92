// Top-level windows of another process, found by class and caption.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The top-level windows of process `processId`; a null class name or caption
// matches any.  Hidden windows are included.
std::vector<HWND> FindTopLevelWindows(DWORD processId, const char* className = nullptr,
                                      const char* caption = nullptr);

std::string WindowClass(HWND window);
std::string WindowCaption(HWND window);

}  // namespace e2e
