// The exceptions the program raises, each carrying the message, in the run's
// language (classlib/UiText.h), that the application's default error box
// shows. No Win32 types here: the messages are plain text in the system code
// page.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// A file could not be opened for reading.
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(const std::string& fileName);
};

// A file could not be created for writing.
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const std::string& fileName);
};

// A stream ended before the data it had to hold.
class EReadError : public Exception {
 public:
  EReadError();
};

// A write to a stream did not complete.
class EWriteError : public Exception {
 public:
  EWriteError();
};

// Bytes that do not make a picture this program can load.
class EInvalidGraphic : public Exception {
 public:
  EInvalidGraphic();
};

// A file holds no picture of a format the program knows (told by its first bytes).
class EUnknownGraphicFormat : public Exception {
 public:
  EUnknownGraphicFormat();
};

// The system had no resource left to give (a timer).
class EOutOfResources : public Exception {
 public:
  explicit EOutOfResources(const std::string& message) : Exception(message) {}
};

// A file-system operation failed with a system error code.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int errorCode);
};

// An INI file could not be written.
class EIniFileException : public Exception {
 public:
  explicit EIniFileException(const std::string& fileName);
};

// The text that the default error box shows for a message: a full stop is added
// when the last character sorts after ".". Testing the last byte is enough: the
// trail byte of a double-byte character is never below 0x40, so every double-byte
// character sorts after "." as a whole and by its last byte alike.
std::string ErrorBoxText(const std::string& message);
