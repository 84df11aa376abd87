// The errors a player meets with files, named in Russian; any other in the
// language the user's locale asks for, as the system describes it.
#include "console/posix/system_error.h"

#include <locale.h>
#include <string.h>

#include <cerrno>

namespace {

// The system's description of err in the language of the user's locale,
// written in UTF-8 as the rest of our messages are, whatever the locale's
// character set; the program's own locale is not touched.
std::string described(int err) {
    locale_t base = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
    locale_t loc = base ? newlocale(LC_MESSAGES_MASK, "", base) : static_cast<locale_t>(0);
    if (!loc && base) freelocale(base);
    if (!loc) return strerror(err);
    std::string s = strerror_l(err, loc);
    freelocale(loc);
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
