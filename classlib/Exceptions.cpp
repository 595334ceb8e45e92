#include "classlib/Exceptions.h"

namespace {

std::string Format(const char* pattern, const std::string& argument) {
  std::string text = pattern;
  const std::string::size_type at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "ファイルが見つかりません";
    case 3: return "不正なファイル名です";
    case 4: return "オープンしたファイルが多すぎます";
    case 5: return "ファイルへのアクセスが拒否されました";
    case 100: return "ファイルの末尾以降を読み込みました";
    case 101: return "ディスクがいっぱいです";
    case 106: return "入力値が数値ではありません";
    default: return "I/O エラー (" + std::to_string(code) + ")";
  }
}

}  // namespace

EFOpenError::EFOpenError(const std::string& fileName) : Exception(Format("ファイル %s は開けません", fileName)) {}

EFCreateError::EFCreateError(const std::string& fileName)
    : Exception(Format("ファイル %s を作成できません", fileName)) {}

EReadError::EReadError() : Exception("ストリームからの読み込みエラー") {}

EWriteError::EWriteError() : Exception("ストリームへの書き込みエラー") {}

EInvalidGraphic::EInvalidGraphic() : Exception("ビットマップイメージが不正です") {}

EUnknownGraphicFormat::EUnknownGraphicFormat() : Exception("不明な画像形式です") {}

EInOutError::EInOutError(int errorCode) : Exception(InOutErrorMessage(errorCode)) {}

EIniFileException::EIniFileException(const std::string& fileName)
    : Exception(Format("%s に書き込めません", fileName)) {}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}
