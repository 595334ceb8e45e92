#include "settings/BrowseFlags.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const TulFlag kAllFlags[] = {sRETURNONLYFSDIRS,  sDONTGOBELOWDOMAIN, sSTATUSTEXT,
                             sRETURNFSANCESTORS, sBROWSEFORCOMPUTER, sBROWSEFORPRINTER,
                             sBROWSEINCLUDEFILES};

TEST(BrowseFlags_BrowseInfoFlags, MapsEachSetToTheShellFlags) {
  struct Case {
    TulFlags flags;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {{}, 0x0000},
      {{sRETURNONLYFSDIRS}, 0x0001},
      {{sDONTGOBELOWDOMAIN}, 0x0002},
      {{sSTATUSTEXT}, 0x0004},
      {{sRETURNFSANCESTORS}, 0x0008},
      {{sBROWSEFORCOMPUTER}, 0x1000},
      {{sBROWSEFORPRINTER}, 0x2000},
      {{sBROWSEINCLUDEFILES}, 0x4000},
      {{sSTATUSTEXT, sBROWSEFORCOMPUTER}, 0x1004},
      {{sRETURNONLYFSDIRS, sDONTGOBELOWDOMAIN, sSTATUSTEXT, sRETURNFSANCESTORS,
        sBROWSEFORCOMPUTER, sBROWSEFORPRINTER, sBROWSEINCLUDEFILES},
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
    EXPECT_EQ(flags.Bits(), 1u << member) << "ordinal is the bit";
    for (TulFlag other : kAllFlags) {
      EXPECT_EQ(flags.Contains(other), other == member) << member << " / " << other;
    }
  }
}

TEST(BrowseFlags_TulFlags, ComparesBySetNotByOrder) {
  EXPECT_EQ(TulFlags{}, TulFlags());
  EXPECT_EQ((TulFlags{sSTATUSTEXT, sBROWSEFORCOMPUTER}), (TulFlags{sBROWSEFORCOMPUTER, sSTATUSTEXT}));
  EXPECT_EQ((TulFlags{sSTATUSTEXT, sSTATUSTEXT}), (TulFlags{sSTATUSTEXT}));
  EXPECT_NE(TulFlags{}, (TulFlags{sRETURNONLYFSDIRS}));
  EXPECT_NE((TulFlags{sBROWSEFORPRINTER}), (TulFlags{sBROWSEINCLUDEFILES}));

  TulFlags grown{sSTATUSTEXT};
  grown.Include(sBROWSEFORCOMPUTER);
  EXPECT_EQ(grown, (TulFlags{sSTATUSTEXT, sBROWSEFORCOMPUTER}));
  grown.Include(sBROWSEFORCOMPUTER);
  EXPECT_EQ(grown, (TulFlags{sSTATUSTEXT, sBROWSEFORCOMPUTER}));
}

}  // namespace
