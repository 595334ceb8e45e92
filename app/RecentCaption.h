// The caption of an entry of the tray menu's last captures. No platform headers.
#pragma once

#include <string>

#include "classlib/PathText.h"

// The archive's file name, then a tab and the time of its capture, which the
// menu shows in a column on the right: "26121803.jpg\t2026/12/18 10:15:02". An
// "&" of the name is doubled so that it shows as itself and marks no access key.
std::string RecentCaption(const std::string& archive, const std::string& time, LeadBytePredicate isLeadByte);
