// Texts of the levels file's errors and the mapping from system error numbers.
#include "levelsfile/IoErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace brinova {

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

IoError ioErrorFromErrno(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return ioErrorForCode(FileNotFound);
    case ENAMETOOLONG: return ioErrorForCode(InvalidFilename);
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
        return IoError(errorNumber, "I/O error " + std::to_string(errorNumber));
    }
}

IoError damagedRecordError(const std::filesystem::path& file, std::int32_t levelIndex)
{
    return IoError(DamagedRecord, "Файл " + file.filename().string() + " повреждён: запись рекорда уровня "
                                      + std::to_string(levelIndex) + " не на своём месте");
}

IoError notRegularFileError(const std::filesystem::path& file, unsigned mode)
{
    std::string text = file.filename().string() + " — не обычный файл";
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
