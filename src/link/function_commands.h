#pragma once
// What the user does to the recorder from the PC: numbered functions with
// one argument, forwarded keys, and the long operations (edits, undo, redo)
// that answer with a handle and are then polled until done. A failed
// exchange reads as result 0, handle 0, status 0 and progress 0.

#include "device_link.h"

#include <cstdint>

enum FunctionOpcode : uint16_t {
    kOpEditStart = 0x6F,
    kOpRemoteFunction = 0x70,
    kOpEditQuery = 0x7D,
    kOpStartFunction = 0x7E,
    kOpPollFunction = 0x7F,
    kOpSendKey = 0x98,
};

// Every function the PC sends is of this class.
constexpr uint16_t kFunctionClass = 4;

struct AFunctionRecord {
    uint16_t functionClass = kFunctionClass;
    uint16_t code = 0;  // function number + 1
    uint32_t argument = 0;
};

struct AEditRecord {
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    uint32_t position = 0;
    uint32_t trackMask = 0;  // bit i is track i + 1
    uint32_t count = 1;      // repetitions
    uint8_t automation = 0;  // index chosen in the edit dialog's automation list
};

constexpr uint32_t kEditRecordWireSize = 21;

enum EditOperation : uint8_t {
    kEditCopy = 0,
    kEditCut = 1,
    kEditErase = 2,
    kEditInsert = 3,
    kEditPaste = 4,
    kEditMoveOutToNow = 5,
    kEditMoveInToNow = 6,
};

// "Copy", "Cut", "Erase", "Insert", "Paste", "MoveOut2Now", "MoveIn2Now";
// "?" for an operation outside that list.
const char* EditOperationName(uint8_t operation);

// Status of a long operation's start: done, or still running with a handle.
constexpr uint8_t kLongOperationDone = 0;
constexpr uint8_t kLongOperationRunning = 2;

uint8_t RemoteFunction(const AFunctionRecord& function, ADeviceLink* link);
void SendKey(uint8_t key, bool shift, ADeviceLink* link);
// Returns the status; `handle` receives the returned handle.
uint8_t StartFunction(const AFunctionRecord& function, uint32_t& handle, ADeviceLink* link);
// Sends `handle` and replaces it with the returned one; returns the status.
uint8_t PollFunction(uint32_t& handle, ADeviceLink* link);
// The returned record replaces `record`; returns the status.
uint8_t EditStart(uint8_t operation, AEditRecord& record, bool flag, uint32_t& handle,
                  ADeviceLink* link);
// Sends `handle` and replaces it with the returned one; returns the progress.
uint8_t EditQuery(uint32_t& handle, ADeviceLink* link);
