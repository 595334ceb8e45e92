#include "settings/BrowseFlags.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const TulFlag kAllFlags[] = {TulFlag::sRETURNONLYFSDIRS,  TulFlag::sDONTGOBELOWDOMAIN, TulFlag::sSTATUSTEXT,
                             TulFlag::sRETURNFSANCESTORS, TulFlag::sBROWSEFORCOMPUTER, TulFlag::sBROWSEFORPRINTER,
                             TulFlag::sBROWSEINCLUDEFILES};

TEST(BrowseFlags_BrowseInfoFlags, MapsEachSetToTheShellFlags) {
  struct Case {
    TulFlags flags;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {{}, 0x0000},
      {{TulFlag::sRETURNONLYFSDIRS}, 0x0001},
      {{TulFlag::sDONTGOBELOWDOMAIN}, 0x0002},
      {{TulFlag::sSTATUSTEXT}, 0x0004},
      {{TulFlag::sRETURNFSANCESTORS}, 0x0008},
      {{TulFlag::sBROWSEFORCOMPUTER}, 0x1000},
      {{TulFlag::sBROWSEFORPRINTER}, 0x2000},
      {{TulFlag::sBROWSEINCLUDEFILES}, 0x4000},
      {{TulFlag::sSTATUSTEXT, TulFlag::sBROWSEFORCOMPUTER}, 0x1004},
      {{TulFlag::sRETURNONLYFSDIRS, TulFlag::sDONTGOBELOWDOMAIN, TulFlag::sSTATUSTEXT, TulFlag::sRETURNFSANCESTORS,
        TulFlag::sBROWSEFORCOMPUTER, TulFlag::sBROWSEFORPRINTER, TulFlag::sBROWSEINCLUDEFILES},
       0x700F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flags.Bits()));
    EXPECT_EQ(BrowseInfoFlags(c.flags), c.expected);
  }
}

TEST(BrowseFlags_TulFlags, HoldsExactlyTheMembersIncluded) {
  for (TulFlag member : kAllFlags) {
    TulFlags flags;
    flags.Include(member);
    const auto ordinal = static_cast<unsigned>(member);
    EXPECT_EQ(flags.Bits(), 1u << ordinal) << "ordinal is the bit";
    for (TulFlag other : kAllFlags) {
      EXPECT_EQ(flags.Contains(other), other == member) << ordinal << " / " << static_cast<unsigned>(other);
    }
  }
}

TEST(BrowseFlags_TulFlags, ComparesBySetNotByOrder) {
  EXPECT_EQ(TulFlags{}, TulFlags());
  EXPECT_EQ((TulFlags{TulFlag::sSTATUSTEXT, TulFlag::sBROWSEFORCOMPUTER}),
            (TulFlags{TulFlag::sBROWSEFORCOMPUTER, TulFlag::sSTATUSTEXT}));
  EXPECT_EQ((TulFlags{TulFlag::sSTATUSTEXT, TulFlag::sSTATUSTEXT}), (TulFlags{TulFlag::sSTATUSTEXT}));
  EXPECT_NE(TulFlags{}, (TulFlags{TulFlag::sRETURNONLYFSDIRS}));
  EXPECT_NE((TulFlags{TulFlag::sBROWSEFORPRINTER}), (TulFlags{TulFlag::sBROWSEINCLUDEFILES}));

  TulFlags grown{TulFlag::sSTATUSTEXT};
  grown.Include(TulFlag::sBROWSEFORCOMPUTER);
  EXPECT_EQ(grown, (TulFlags{TulFlag::sSTATUSTEXT, TulFlag::sBROWSEFORCOMPUTER}));
  grown.Include(TulFlag::sBROWSEFORCOMPUTER);
  EXPECT_EQ(grown, (TulFlags{TulFlag::sSTATUSTEXT, TulFlag::sBROWSEFORCOMPUTER}));
}

}  // namespace
