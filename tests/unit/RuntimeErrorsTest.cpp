// The standard library's errors as the program raises them (app/RuntimeErrors.cpp,
// linked into these tests as into the program): the runtime's own messages,
// word for word, in an exception that every catch of std::exception sees.
#include <gtest/gtest.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

// What a catch of std::exception, as the program's error box has it, finds.
std::string MessageOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(nothing raised)";
}

const std::type_info& TypeOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const std::exception& error) {
    return typeid(error);
  }
  return typeid(void);
}

// The messages are those of the runtime's own functions, read from a program
// built without this file.
TEST(RuntimeErrors_LogicErrors, CarryTheRuntimesOwnMessagesWordForWord) {
  struct Case {
    const char* what;
    std::function<void()> operation;
    const char* message;
  };
  const Case cases[] = {
      {"substr past the end", [] { (void)std::string("abc").substr(5); },
       "basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
      {"insert past the end", [] { std::string("ab").insert(5, "x"); },
       "basic_string::replace: __pos (which is 5) > this->size() (which is 2)"},
      {"string at", [] { (void)std::string("abc").at(7); },
       "basic_string::at: __n (which is 7) >= this->size() (which is 3)"},
      {"vector at", [] { (void)std::vector<int>(2).at(2); },
       "vector::_M_range_check: __n (which is 2) >= this->size() (which is 2)"},
      {"string_view substr", [] { (void)std::string_view("ab").substr(3); },
       "basic_string_view::substr: __pos (which is 3) > __size (which is 2)"},
      {"a function's name in the pattern", [] { std::bitset<4>().set(9); },
       "bitset::set: __position (which is 9) >= _Nb (which is 4)"},
      {"a string from null", [] {
         const char* volatile none = nullptr;
         std::string text(none);
       },
       "basic_string: construction from null is not valid"},
      {"a vector beyond its largest size", [] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); },
       "vector::reserve"},
      {"a string beyond its largest size", [] { std::string().reserve(std::string().max_size() + 1); },
       "basic_string::_M_create"},
      {"not a number", [] { (void)std::stoull("x"); }, "stoull"},
      {"a number beyond 64 bits", [] { (void)std::stoull("99999999999999999999"); }, "stoull"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOf(c.operation), c.message) << c.what;
}

// Without this file the runtime would raise std::out_of_range here; the tests
// above would pass all the same, so this one tells that the file is in effect.
TEST(RuntimeErrors_LogicErrors, AreThisProgramsOwnExceptionNotTheStandardTypes) {
  try {
    (void)std::string("abc").substr(5);
    FAIL() << "nothing raised";
  } catch (const std::logic_error&) {
    FAIL() << "the runtime's own std::logic_error";
  } catch (const std::exception& error) {
    EXPECT_NE(typeid(error), typeid(std::exception)) << "a type of its own, derived from std::exception";
  }
}

TEST(RuntimeErrors_LogicErrors, AreCutShortToTheirRoomAndNeverOverrun) {
  const std::string longName(1000, 'n');
  EXPECT_EQ(MessageOf([&] { std::__throw_out_of_range_fmt("%s: %zu", longName.c_str(), std::size_t{7}); }),
            longName.substr(0, 255));
  EXPECT_EQ(MessageOf([&] { std::__throw_length_error(longName.c_str()); }), longName.substr(0, 255));
  // Five places are left after 250 letters: the number's seven digits end the text.
  const std::string letters(250, 'a');
  EXPECT_EQ(MessageOf([&] { std::__throw_out_of_range_fmt("%s%zu)", letters.c_str(), std::size_t{1234567}); }),
            letters);
  EXPECT_EQ(MessageOf([] { std::__throw_out_of_range_fmt("%zu%% of %zu", std::size_t{100}, SIZE_MAX); }),
            "100% of " + std::to_string(SIZE_MAX));
}

TEST(RuntimeErrors_AllocationAndTypeErrors, KeepTheirStandardTypes) {
  struct Case {
    const char* what;
    std::function<void()> operation;
    const std::type_info& type;
  };
  const Case cases[] = {
      {"more than the largest allocation",
       [] { (void)std::allocator<std::uint64_t>().allocate(PTRDIFF_MAX / sizeof(std::uint64_t) + 1); },
       typeid(std::bad_alloc)},
      {"more bytes than a size can count",
       [] { (void)std::allocator<std::uint64_t>().allocate(SIZE_MAX / 4); }, typeid(std::bad_array_new_length)},
      {"a cast", [] { std::__throw_bad_cast(); }, typeid(std::bad_cast)},
      {"a type id", [] { std::__throw_bad_typeid(); }, typeid(std::bad_typeid)},
      {"an exception", [] { std::__throw_bad_exception(); }, typeid(std::bad_exception)},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeOf(c.operation), c.type) << c.what;
}

}  // namespace
