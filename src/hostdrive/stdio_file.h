#pragma once
// An open host file over the C runtime's buffered file calls, shared by
// both backends; only the 64-bit seek, tell and length differ per platform.

#include "file_system.h"

#include <cstdio>
#include <memory>

class AStdioFile : public AHostFile {
public:
    AStdioFile(FILE* file, AOpenMode mode);
    ~AStdioFile() override { Close(); }

    uint32_t Read(uint8_t* data, uint32_t count) override;
    uint32_t Write(const uint8_t* data, uint32_t count, bool& flushed) override;
    bool Seek(int32_t offset, uint32_t origin, uint64_t& position, uint32_t& error) override;
    bool Close() override;

private:
    enum ADirection { kNone, kReading, kWriting };
    // A buffered stream must be repositioned between a read and a write.
    void Turn(ADirection next);

    FILE* file_;
    bool readable_;
    bool writable_;
    ADirection last_ = kNone;
};

// fopen's mode text for an open mode (always binary).
const char* StdioMode(AOpenMode mode);

// The platform's 64-bit forms of fseek and ftell, and the file's length
// as the system holds it (-1 when it cannot be had).
int SeekStdio(FILE* file, int64_t offset, int whence);
int64_t TellStdio(FILE* file);
int64_t LengthStdio(FILE* file);
