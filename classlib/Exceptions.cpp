#include "classlib/Exceptions.h"

#include "classlib/UiText.h"

namespace {

std::string InOutErrorMessage(int code) {
  const UiText& text = Texts();
  switch (code) {
    case 2: return text.fileNotFound;
    case 3: return text.invalidFileName;
    case 4: return text.tooManyOpenFiles;
    case 5: return text.accessDenied;
    case 100: return text.readBeyondEnd;
    case 101: return text.diskFull;
    case 106: return text.invalidNumber;
    default: return FormatText(text.ioError, std::to_string(code));
  }
}

}  // namespace

EFOpenError::EFOpenError(const std::string& fileName) : Exception(FormatText(Texts().openFailed, fileName)) {}

EFCreateError::EFCreateError(const std::string& fileName)
    : Exception(FormatText(Texts().createFailed, fileName)) {}

EReadError::EReadError() : Exception(Texts().readError) {}

EWriteError::EWriteError() : Exception(Texts().writeError) {}

EInvalidGraphic::EInvalidGraphic() : Exception(Texts().invalidGraphic) {}

EUnknownGraphicFormat::EUnknownGraphicFormat() : Exception(Texts().unknownGraphicFormat) {}

EInOutError::EInOutError(int errorCode) : Exception(InOutErrorMessage(errorCode)) {}

EIniFileException::EIniFileException(const std::string& fileName)
    : Exception(FormatText(Texts().iniWriteFailed, fileName)) {}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}
