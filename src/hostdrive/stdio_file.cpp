#include "stdio_file.h"

uint32_t AStdioFile::Read(uint8_t* data, uint32_t count)
{
    Turn(kReading);
    return uint32_t(std::fread(data, 1, count, file_));
}

uint32_t AStdioFile::Write(const uint8_t* data, uint32_t count, bool& flushed)
{
    Turn(kWriting);
    const size_t n = std::fwrite(data, 1, count, file_);
    flushed = std::fflush(file_) == 0;
    return uint32_t(n);
}

bool AStdioFile::Seek(int32_t offset, uint32_t origin, uint64_t& position, uint32_t& error)
{
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    last_ = kNone;
    const int result = SeekStdio(file_, offset, whence);
    if (result != 0) {
        error = uint32_t(result);
        return false;
    }
    position = uint64_t(TellStdio(file_));
    return true;
}

bool AStdioFile::Close()
{
    if (!file_)
        return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

void AStdioFile::Turn(ADirection next)
{
    if (last_ != kNone && last_ != next)
        SeekStdio(file_, 0, SEEK_CUR);
    last_ = next;
}

const char* StdioMode(AOpenMode mode)
{
    switch (mode) {
    case AOpenMode::kRead: return "rb";
    case AOpenMode::kWrite: return "wb";
    case AOpenMode::kReadWrite: return "r+b";
    case AOpenMode::kCreateReadWrite: return "w+b";
    }
    return "rb";
}
