// What the runtime does with an exception that nothing catches. Its own handler
// writes the exception's type name to the standard error stream, which a window
// program does not have, and brings a C++ name demangler and the printf family
// (about 50 KB) into the program file. The message loop catches and reports
// everything the program raises, so this only ends the program, as that handler
// does after its message.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
