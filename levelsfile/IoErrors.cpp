// Texts of the levels file's errors and the mapping from system error numbers.
#include "levelsfile/IoErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace brinova {

// Only the seven table codes get their own text. Any other code, including FileBusy and the other
// codes from 1000 up, falls to the default: 1002 gives "I/O error 1002". The functions below build
// those errors with their own texts instead.
IoError ioErrorForCode(int code)
{
    switch (code) {
    case FileNotFound: return IoError(code, "File not found");
    case InvalidFilename: return IoError(code, "Invalid filename");
    case TooManyOpenFiles: return IoError(code, "Too many open files");
    case FileAccessDenied: return IoError(code, "File access denied");
    case ReadBeyondEnd: return IoError(code, "Read beyond end of file");
    case DiskFull: return IoError(code, "Disk full");
    case InvalidNumericInput: return IoError(code, "Invalid numeric input");
    default: return IoError(code, "I/O error " + std::to_string(code));
    }
}

// An errno with a table equivalent becomes the table's code, not the errno. EACCES, EPERM and
// EROFS all give code FileAccessDenied with the text "File access denied".
IoError ioErrorFromErrno(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return ioErrorForCode(FileNotFound);
    case ENAMETOOLONG: return ioErrorForCode(InvalidFilename);
    // Both the per-process and the system-wide descriptor limits read the same to the player.
    case EMFILE:
    case ENFILE: return ioErrorForCode(TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS: return ioErrorForCode(FileAccessDenied);
    case ENOSPC:
    case EFBIG:  // past the file-size limit: the write cannot be completed either
    case EDQUOT: return ioErrorForCode(DiskFull);
    default:
        // The system's own number, even where it equals one of the table's codes
        // (EIO is 5): the text must say "I/O error 5", not "File access denied".
        // The number alone tells a player nothing, so its meaning follows, in the
        // system's own words (the same in every locale).
        std::string text = "I/O error " + std::to_string(errorNumber);
        // glibc's strerrordesc_np gives the untranslated description, or null for a number it does
        // not know; then the text stays a bare "I/O error N".
        if (const char* meaning = strerrordesc_np(errorNumber))
            text += std::string(" (") + meaning + ")";
        return IoError(errorNumber, text);
    }
}

namespace {
// Keeps only the last path component, so the texts name the file without its folders.
std::string fileName(const std::filesystem::path& file) { return file.filename().string(); }
}  // namespace

IoError fileBusyError()
{
    // Takes no path, so the text names no file. FileBusy lies outside ioErrorForCode's table, so
    // the text is built here.
    return IoError(FileBusy, "Файл занят другой запущенной копией игры: она не отпускает его уже несколько секунд; "
                             "попробуйте ещё раз, когда она закончит");
}

IoError numberError(std::int64_t level, std::int64_t line)
{
    // Carries the InvalidNumericInput code, but its text adds the level and the line to the
    // table's wording.
    return IoError(InvalidNumericInput, "Invalid numeric input: уровень " + std::to_string(level) + ", строка "
                                            + std::to_string(line));
}

IoError foreignLineEndsError(const std::filesystem::path& file, std::int64_t line, bool loneLf)
{
    // A false loneLf selects the lone-CR wording; no other ending is told apart.
    return IoError(ForeignLineEnds,
                   "Строка " + std::to_string(line) + " файла " + fileName(file) + " кончается не на CR LF, а "
                       + (loneLf ? "на один LF (так сохраняют файлы редакторы Linux)" : "на один CR")
                       + ". Игра читает строки только до CR LF и в такой файл ничего не пишет: сохраните его "
                         "с концами строк CR LF (Windows)");
}

IoError ctrlZBeforeEndError(const std::filesystem::path& file, std::int64_t line)
{
    // Shares UnreadableAppend with incompleteLastEntryError, so the code alone does not tell the
    // two causes apart; only the text does.
    return IoError(UnreadableAppend, "В строке " + std::to_string(line) + " файла " + fileName(file)
                                         + " стоит символ Ctrl-Z (байт 26), на котором игра кончает чтение: "
                                           "уровень, записанный после него, не был бы виден");
}

IoError incompleteLastEntryError(const std::filesystem::path& file, std::int64_t line, std::int64_t lines)
{
    // The word form follows the count: 1 gives "1 строка", and 2 gives "2 строки".
    return IoError(UnreadableAppend,
                   "Последний уровень файла " + fileName(file) + " (со строки " + std::to_string(line)
                       + ") неполон: в нём " + std::to_string(lines) + (lines == 1 ? " строка" : " строки")
                       + " вместо трёх, и новый уровень слился бы с ним");
}

IoError fileReplacedError(const std::filesystem::path& file)
{
    // Shares LevelMoved with levelChangedError; this one names the file but no level.
    return IoError(LevelMoved, "Файл " + fileName(file)
                                   + " заменён другим, пока шла игра: рекорд не записан, чтобы не попасть в чужой "
                                     "уровень");
}

IoError levelChangedError(const std::filesystem::path& file, std::int32_t levelIndex)
{
    return IoError(LevelMoved, "Уровень " + std::to_string(levelIndex) + " в файле " + fileName(file)
                                   + " уже не тот, что был сыгран: файл изменён, пока шла игра. Рекорд не записан, чтобы не "
                                     "попасть в чужой уровень");
}

// Returns a plain string rather than an IoError, since this notice is shown and not thrown.
std::string cutOffAppendText(const std::filesystem::path& file, std::size_t levelsBefore)
{
    return "Последний уровень, добавлявшийся в файл " + fileName(file)
         + ", не дописан: запись оборвал сбой (отключение питания или отказ системы), и в конце файла остался её "
           "обрывок с нулевыми байтами. Уровни до него целы (в файле их "
         + std::to_string(levelsBefore) + "); новый уровень из редактора встанет на место обрывка";
}

IoError damagedRecordError(const std::filesystem::path& file, std::int32_t levelIndex)
{
    // Builds the bare file name inline, the same way the fileName helper does.
    return IoError(DamagedRecord, "Файл " + file.filename().string() + " повреждён: запись рекорда уровня "
                                      + std::to_string(levelIndex) + " не на своём месте");
}

IoError notRegularFileError(const std::filesystem::path& file, unsigned mode)
{
    // The text opens with the bare name. A mode that matches none of the tests below leaves only
    // that first clause.
    std::string text = file.filename().string() + " — не обычный файл";
    // These macros test the file-type bits of mode, so at most one branch applies.
    if (S_ISFIFO(mode))
        text += ", а именованный канал";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        text += ", а устройство";
    else if (S_ISDIR(mode))
        text += ", а папка";
    else if (S_ISSOCK(mode))
        text += ", а сокет";
    return IoError(NotRegularFile, text);
}

}  // namespace brinova
