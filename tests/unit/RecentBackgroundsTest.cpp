#include "capture/RecentBackgrounds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classlib/Exceptions.h"

namespace {

bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

using Paths = std::vector<std::string>;

TEST(RecentBackgrounds_Order, OldestFirstEachPathOnceWithoutEmptyValues) {
  // "\x95" and a letter are one Japanese character, not a letter whose case
  // may be folded: the two paths name two files.
  const struct {
    const char* what;
    Paths newestFirst;
    Paths expected;
  } cases[] = {
      {"none", {}, {}},
      {"all five", {"C:\\e.jpg", "C:\\d.jpg", "C:\\c.jpg", "C:\\b.jpg", "C:\\a.jpg"},
       {"C:\\a.jpg", "C:\\b.jpg", "C:\\c.jpg", "C:\\d.jpg", "C:\\e.jpg"}},
      {"missing values between", {"C:\\c.jpg", "", "C:\\b.jpg", "", "C:\\a.jpg"},
       {"C:\\a.jpg", "C:\\b.jpg", "C:\\c.jpg"}},
      {"the same picture twice, in another case: at its older place",
       {"C:\\a.jpg", "C:\\b.jpg", "c:\\A.JPG"}, {"c:\\A.JPG", "C:\\b.jpg"}},
      {"a lead byte's second byte is not folded",
       {"C:\\\x95" "A.jpg", "C:\\\x95" "a.jpg"}, {"C:\\\x95" "a.jpg", "C:\\\x95" "A.jpg"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecentBackgroundsOldestFirst(c.newestFirst, &IsCp932LeadByte), c.expected) << c.what;
  }
}

// An archiving that answers from a table: a path's result, or its failure.
struct FakeArchive {
  std::map<std::string, ArchiveResult::Kind> results;
  std::map<std::string, std::exception_ptr> failures;
  Paths tried;
  int next = 1;

  ArchiveResult operator()(const std::string& path) {
    tried.push_back(path);
    if (const auto failure = failures.find(path); failure != failures.end()) std::rethrow_exception(failure->second);
    const ArchiveResult::Kind kind = results.count(path) ? results.at(path) : ArchiveResult::Kind::Archived;
    return ArchiveResult{kind, kind == ArchiveResult::Kind::Archived ? "archive" + std::to_string(next++) : ""};
  }
};

TEST(RecentBackgrounds_Archive, CountsNewArchivesAndSkipsWhatLiesWithThePicturesFile) {
  FakeArchive fake;
  fake.results["dup"] = ArchiveResult::Kind::Duplicate;
  fake.results["changing"] = ArchiveResult::Kind::Changed;
  fake.failures["gone"] = std::make_exception_ptr(EFOpenError("gone"));
  fake.failures["cut"] = std::make_exception_ptr(EReadError());
  fake.failures["text"] = std::make_exception_ptr(EUnknownGraphicFormat());
  fake.failures["huge"] = std::make_exception_ptr(EInvalidGraphic());
  const Paths paths = {"a", "gone", "dup", "cut", "b", "text", "huge", "changing", "c"};
  const RecentBackgroundsOutcome outcome =
      ArchiveRecentBackgrounds(paths, [&](const std::string& path) { return fake(path); });
  EXPECT_EQ(fake.tried, paths);
  EXPECT_EQ(outcome.archived, 3);
  EXPECT_EQ(outcome.last, "archive3");
  EXPECT_TRUE(outcome.done);
  EXPECT_FALSE(outcome.failure);
}

TEST(RecentBackgrounds_Archive, AFailureOfTheArchiveFolderLeavesTheScanForTheNextStartAndTriesTheRest) {
  FakeArchive fake;
  fake.failures["b"] = std::make_exception_ptr(EFCreateError("D:\\archive\\26121802.jpg"));
  fake.failures["c"] = std::make_exception_ptr(EWriteError());
  const RecentBackgroundsOutcome outcome =
      ArchiveRecentBackgrounds({"a", "b", "c", "d"}, [&](const std::string& path) { return fake(path); });
  EXPECT_EQ(fake.tried, (Paths{"a", "b", "c", "d"}));
  EXPECT_EQ(outcome.archived, 2);
  EXPECT_EQ(outcome.last, "archive2");
  EXPECT_FALSE(outcome.done);
  ASSERT_TRUE(outcome.failure);
  EXPECT_THROW(std::rethrow_exception(outcome.failure), EFCreateError) << "the first failure is kept";
}

TEST(RecentBackgrounds_Archive, NothingToArchiveIsDoneWithNoNotice) {
  const RecentBackgroundsOutcome outcome =
      ArchiveRecentBackgrounds({}, [](const std::string&) -> ArchiveResult { throw EWriteError(); });
  EXPECT_EQ(outcome.archived, 0);
  EXPECT_TRUE(outcome.last.empty());
  EXPECT_TRUE(outcome.done);
}

}  // namespace
