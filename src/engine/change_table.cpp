/*
 * Keeps pending change bits per reader and wakes readers by event or hook. NotifyChange sets a bit
 * in all records, and FetchChanges or TestChange takes bits from the caller's record alone. A
 * thread needs no separate sign-up, as its first call that goes through RecordOfCaller claims a
 * free record. Unsubscribe gives the record back.
 */
#include "change_table.h"

#include "thread.h"

AChangeTable::AChangeTable(ALock& engineLock, AEngine* engine, uint32_t recordCount)
    : lock_(engineLock), engine_(engine), records_(recordCount)
{
}

AChangeTable::~AChangeTable()
{
    ALockGuard guard(lock_);
    records_.clear();
}

// The caller must hold the lock, both for the search and for as long as it uses the returned
// pointer.
ChangeSubscriber* AChangeTable::RecordOfCaller()
{
    const uint32_t self = CurrentThreadId();
    for (ChangeSubscriber& record : records_) {
        if (record.owner == self)
            return &record;
        if (record.owner == 0) {
            // Pending bits are kept: the new owner's first collection is a
            // full refresh of everything raised since the record was cleared.
            record.owner = self;
            return &record;
        }
    }
    return nullptr;
}

void AChangeTable::NotifyChange(uint32_t bit, bool changed)
{
    if (!changed)
        return;
    // Bit numbers from 64 up have an empty mask and are ignored.
    const uint64_t mask = ChangeMask(bit);
    if (mask == 0)
        return;
    ALockGuard guard(lock_);
    for (ChangeSubscriber& record : records_) {
        record.pending |= mask;
        // Tests all the pending bits, not just the new one. While a bit in the event mask stays
        // uncollected, any further change sets the event again; the hook below works the same way.
        if (record.event != nullptr && (record.pending & record.eventMask) != 0)
            SetEventHandle(record.event);
        if (record.hook != nullptr && (record.pending & record.hookMask) != 0)
            record.hook(engine_, record.hookUserValue);
    }
}

// Takes back the bit only; an event already set for it stays set, so a reader may wake and find
// nothing.
void AChangeTable::ClearChangeForAll(uint32_t bit)
{
    ALockGuard guard(lock_);
    for (ChangeSubscriber& record : records_)
        record.pending &= ~ChangeMask(bit);
}

uint64_t AChangeTable::FetchChanges(uint64_t mask)
{
    ALockGuard guard(lock_);
    ChangeSubscriber* record = RecordOfCaller();
    if (record == nullptr)
        return 0;
    const uint64_t taken = record->pending & mask;
    // Bits outside the mask stay for a later call: pending 1101 with mask 0101 returns 0101 and
    // leaves 1000.
    record->pending &= ~taken;
    return taken;
}

bool AChangeTable::TestChange(uint32_t bit, bool clear)
{
    ALockGuard guard(lock_);
    ChangeSubscriber* record = RecordOfCaller();
    const uint64_t mask = ChangeMask(bit);
    if (record == nullptr || (record->pending & mask) == 0)
        return false;
    if (clear)
        record->pending &= ~mask;
    return true;
}

bool AChangeTable::SetChangeEvent(uint64_t mask, AHandle event)
{
    ALockGuard guard(lock_);
    ChangeSubscriber* record = RecordOfCaller();
    // A record holds one event, and a second is refused until Unsubscribe has cleared the first.
    // The hook has the same rule.
    if (record == nullptr || record->event != nullptr)
        return false;
    // Bits already pending do not set the event here; that waits for the next NotifyChange.
    record->eventMask = mask;
    record->event = event;
    return true;
}

bool AChangeTable::SetChangeHook(uint64_t mask, ChangeHook hook, uint32_t userValue)
{
    ALockGuard guard(lock_);
    ChangeSubscriber* record = RecordOfCaller();
    if (record == nullptr || record->hook != nullptr)
        return false;
    record->hookMask = mask;
    record->hook = hook;
    record->hookUserValue = userValue;
    return true;
}

bool AChangeTable::Unsubscribe()
{
    ALockGuard guard(lock_);
    const uint32_t self = CurrentThreadId();
    for (ChangeSubscriber& record : records_) {
        if (record.owner == self) {
            // Resets the owner to 0, which frees the record, and drops its event, hook and pending
            // bits with it.
            record = ChangeSubscriber{};
            return true;
        }
    }
    return false;
}
