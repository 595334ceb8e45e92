// The popup menu's entries and submenus as the system holds them, read back
// through the menu functions, and the handler a choice runs.
#include "classlib/PopupMenu.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::string TextOf(HMENU menu, int position) {
  char text[128] = {};
  ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

bool IsGrayed(HMENU menu, int position) {
  return (::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) != 0;
}

// The command ids of the entries of a menu and of its submenus.
void CollectIds(HMENU menu, std::vector<UINT>& ids) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      CollectIds(sub, ids);
    } else if (::GetMenuItemID(menu, i) != 0) {  // separators have none
      ids.push_back(::GetMenuItemID(menu, i));
    }
  }
}

void FillSubmenu(TPopupMenu& submenu, int entries, std::vector<int>* chosen) {
  submenu.Clear();
  for (int i = 0; i < entries; ++i) {
    submenu.Add("&" + std::to_string(i) + "\tentry", [chosen, i] { chosen->push_back(i); }, i % 2 == 0);
  }
  submenu.SetEnabled(entries > 0);
}

TEST(PopupMenu, ASubmenuHoldsItsEntriesWithTheirTextsStatesAndIdsOfTheirOwn) {
  std::vector<int> chosen;
  TPopupMenu menu;
  TPopupMenu& submenu = menu.AddSubmenu("&Recent");
  menu.Add("&Open", [&] { chosen.push_back(-1); });
  menu.Add("-");
  menu.Add("E&xit", [&] { chosen.push_back(-2); });
  FillSubmenu(submenu, 5, &chosen);

  HMENU root = menu.Handle();
  ASSERT_EQ(::GetMenuItemCount(root), 4);
  EXPECT_EQ(::GetSubMenu(root, 0), submenu.Handle());
  EXPECT_EQ(TextOf(root, 0), "&Recent");
  EXPECT_EQ(TextOf(root, 1), "&Open");
  EXPECT_EQ(TextOf(root, 3), "E&xit");
  EXPECT_FALSE(IsGrayed(root, 0));
  ASSERT_EQ(::GetMenuItemCount(submenu.Handle()), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(TextOf(submenu.Handle(), i), "&" + std::to_string(i) + "\tentry");
    EXPECT_EQ(IsGrayed(submenu.Handle(), i), i % 2 != 0) << i;
  }

  // Filled anew many times, as at every opening of the tray menu: the main
  // menu's entries keep their ids, no two entries ever share one, and the ids
  // stay as few as the entries.
  std::vector<UINT> before;
  CollectIds(root, before);
  const UINT openId = ::GetMenuItemID(root, 1);
  for (int round = 0; round < 50; ++round) {
    FillSubmenu(submenu, round % 11, &chosen);
    std::vector<UINT> ids;
    CollectIds(root, ids);
    ASSERT_EQ(ids.size(), 2u + round % 11) << round;
    EXPECT_EQ(std::set<UINT>(ids.begin(), ids.end()).size(), ids.size()) << "ids shared, round " << round;
    for (UINT id : ids) EXPECT_LE(id, ids.size()) << round;
    EXPECT_EQ(::GetMenuItemID(root, 1), openId);
    EXPECT_EQ(::GetSubMenu(root, 0), submenu.Handle());
    EXPECT_EQ(IsGrayed(root, 0), round % 11 == 0) << round;
  }
  EXPECT_TRUE(chosen.empty());
}

TEST(PopupMenu, EveryMenuHandleGoesWithItsMenuOnce) {
  HMENU root = nullptr;
  HMENU sub = nullptr;
  HMENU nested = nullptr;
  {
    TPopupMenu menu;
    TPopupMenu& submenu = menu.AddSubmenu("a");
    submenu.Add("b");
    TPopupMenu& inner = submenu.AddSubmenu("c");
    inner.Add("d");
    root = menu.Handle();
    sub = submenu.Handle();
    nested = inner.Handle();
    submenu.Clear();  // the inner menu goes now, its entry first
    EXPECT_FALSE(::IsMenu(nested));
    EXPECT_TRUE(::IsMenu(sub));
    EXPECT_EQ(::GetMenuItemCount(sub), 0);
    nested = submenu.AddSubmenu("e").Handle();
  }
  EXPECT_FALSE(::IsMenu(root));
  EXPECT_FALSE(::IsMenu(sub));
  EXPECT_FALSE(::IsMenu(nested));
}

// Types keys into the open menu from inside its modal loop: each tick of the
// timer posts the next key to the topmost menu window of this thread.
// A character is an access key; Escape goes as a key press.
std::vector<WPARAM> pendingKeys;

void CALLBACK TypeNextKey(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = ::FindWindowA("#32768", nullptr);
  if (!menu || !::IsWindowVisible(menu) || pendingKeys.empty()) return;
  const WPARAM key = pendingKeys.front();
  ::PostMessageA(menu, key == VK_ESCAPE ? WM_KEYDOWN : WM_CHAR, key, 1);
  pendingKeys.erase(pendingKeys.begin());
}

TEST(PopupMenu, ChoosingASubmenuEntryRunsItsHandler) {
  HWND owner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  std::vector<int> chosen;
  TPopupMenu menu;
  TPopupMenu& submenu = menu.AddSubmenu("&Recent");
  menu.Add("&Open", [&] { chosen.push_back(-1); });
  FillSubmenu(submenu, 3, &chosen);
  FillSubmenu(submenu, 5, &chosen);  // the handlers of the second filling only

  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, TypeNextKey);
  pendingKeys = {'r', '4'};
  menu.Popup(owner, POINT{100, 100});
  EXPECT_EQ(chosen, std::vector<int>{4});

  // A grayed entry runs nothing; the menu is left with Escape.
  pendingKeys = {'r', '3', VK_ESCAPE, VK_ESCAPE};
  menu.Popup(owner, POINT{100, 100});
  EXPECT_EQ(chosen, std::vector<int>{4});

  pendingKeys = {'o'};
  menu.Popup(owner, POINT{100, 100});
  EXPECT_EQ(chosen, (std::vector<int>{4, -1}));
  ::KillTimer(nullptr, timer);
  ::DestroyWindow(owner);
}

}  // namespace
