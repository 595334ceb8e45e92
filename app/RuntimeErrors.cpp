// How the C++ runtime raises the standard library's errors: a position past the
// end of a string, a container grown beyond its largest size, an allocation the
// system refuses. The runtime keeps these functions together in one file that
// builds every kind of std::logic_error and std::runtime_error, and those bring
// the runtime's copy-on-write string with them: about 52 KB of the program file
// for errors that the program never expects to raise. Every function of that
// file is defined here, so the linker never takes it (were one left to it, the
// file would come in for that one and its other definitions would clash with
// these).
//
// What is raised:
// - std::bad_alloc, std::bad_array_new_length, std::bad_cast, std::bad_typeid
//   and std::bad_exception, as before.
// - For every logic and runtime error, an exception of our own, derived from
//   std::exception, whose what() is the runtime's message word for word (the
//   positions and sizes in it written as the runtime writes them). The
//   program's catch-alls, `catch (const std::exception&)` and `catch (...)`,
//   handle it as before, and the error box shows the same text. A catch of
//   std::out_of_range, std::length_error, std::invalid_argument or of
//   std::logic_error and std::runtime_error by name does not see it: the
//   program has none. The unit and Windows tests link this file too, so that a
//   catch by name that the program would miss fails there as well.
#include <bits/functexcept.h>  // the runtime's own declarations of the functions defined here

#include <charconv>
#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>
#include <typeinfo>

namespace {

// Copies the text up to `last`, the place kept for the terminating NUL; gives
// where the copy ends.
char* Append(char* out, char* last, const char* text) {
  while (*text != '\0' && out < last) *out++ = *text++;
  return out;
}

// A standard logic or runtime error, carrying its message. The text lives in
// the exception itself, so raising it allocates nothing but the exception; a
// text too long for it is cut short.
class LibraryError : public std::exception {
 public:
  explicit LibraryError(const char* message) { *Append(message_, Last(), message) = '\0'; }

  // The runtime's message patterns know three conversions: %zu for a position
  // or a size, %s for the name of a function, and %% for "%". Anything else is
  // written as it stands.
  LibraryError(const char* format, std::va_list arguments) {
    char* out = message_;
    for (const char* in = format; *in != '\0' && out < Last();) {
      if (in[0] == '%' && in[1] == 'z' && in[2] == 'u') {
        const std::to_chars_result number = std::to_chars(out, Last(), va_arg(arguments, std::size_t));
        if (number.ec != std::errc()) break;  // the text ends before a number that does not fit
        out = number.ptr;
        in += 3;
      } else if (in[0] == '%' && in[1] == 's') {
        out = Append(out, Last(), va_arg(arguments, const char*));
        in += 2;
      } else {
        *out++ = *in;
        in += in[0] == '%' && in[1] == '%' ? 2 : 1;
      }
    }
    *out = '\0';
  }

  const char* what() const noexcept override { return message_; }

 private:
  char* Last() { return message_ + sizeof message_ - 1; }

  char message_[256];
};

}  // namespace

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }

void __throw_logic_error(const char* message) { throw LibraryError(message); }
void __throw_domain_error(const char* message) { throw LibraryError(message); }
void __throw_invalid_argument(const char* message) { throw LibraryError(message); }
void __throw_length_error(const char* message) { throw LibraryError(message); }
void __throw_out_of_range(const char* message) { throw LibraryError(message); }
void __throw_runtime_error(const char* message) { throw LibraryError(message); }
void __throw_range_error(const char* message) { throw LibraryError(message); }
void __throw_overflow_error(const char* message) { throw LibraryError(message); }
void __throw_underflow_error(const char* message) { throw LibraryError(message); }

void __throw_out_of_range_fmt(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const LibraryError error(format, arguments);
  va_end(arguments);
  throw error;
}

}  // namespace std
