#include "app/RecentCaption.h"

std::string RecentCaption(const std::string& archive, const std::string& time, LeadBytePredicate isLeadByte) {
  const std::string name = ExtractFileName(archive, isLeadByte);
  std::string caption;
  caption.reserve(name.size() + 1 + time.size());
  for (std::string::size_type pos = 0; pos < name.size(); ++pos) {
    const char c = name[pos];
    caption += c;
    if (isLeadByte(static_cast<unsigned char>(c)) && pos + 1 < name.size()) {
      caption += name[++pos];  // the second byte of a double-byte character, whatever its code
    } else if (c == '&') {
      caption += '&';
    }
  }
  caption += '\t';
  caption += time;
  return caption;
}
