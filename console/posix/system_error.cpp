// The errors a player meets with files, named in Russian; any other in the
// language the user's locale asks for, as the system describes it.
#include "console/posix/system_error.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string_view>

namespace {

std::string current(int category) {
    const char* name = std::setlocale(category, nullptr);
    return name ? name : "C";
}

// The system's description of err in the language of the user's locale,
// written in UTF-8 as the rest of our messages are, whatever the locale's
// character set: for the moment of the call the messages follow the user's
// locale and the characters are UTF-8, then both are as they were.
std::string described(int err) {
    const std::string messages = current(LC_MESSAGES), ctype = current(LC_CTYPE);
    std::setlocale(LC_MESSAGES, "");
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) {
        // Without C.UTF-8 the user's own set serves if it is UTF-8; any
        // other would give bytes of another set, and English is said instead.
        std::setlocale(LC_CTYPE, "");
        if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_MESSAGES, "C");
    }
    std::string s = std::strerror(err);
    std::setlocale(LC_CTYPE, ctype.c_str());
    std::setlocale(LC_MESSAGES, messages.c_str());
    return s;
}

}  // namespace

std::string system_error_words(int err) {
    switch (err) {
        case ENOENT:
            return "нет такого файла или каталога";
        case EACCES:
            return "нет прав доступа";
        case EPERM:
            return "действие не разрешено";
        case ENOSPC:
            return "нет места на диске";
        case EROFS:
            return "файловая система только для чтения";
        case EDQUOT:
            return "исчерпана дисковая квота";
        case EISDIR:
            return "это каталог";
        case ELOOP:
            return "слишком много символических ссылок";
        case EIO:
            return "ошибка ввода-вывода";
        default:
            return described(err);
    }
}
