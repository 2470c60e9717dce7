#pragma once
// The fixed tables of the phone shell (label fonts, label types, button commands): a fixed
// number of slots, filled with their defaults on first use, a free slot marked by the record.

#include <array>
#include <cstddef>

/** Slots of TRec; Used(rec) tells a filled slot, SameKey(a, b) two records of one entry. */
template <typename TRec, std::size_t N, typename Traits>
class TSlotTable {
public:
    using Filler = void (*)(TSlotTable&);
    explicit TSlotTable(Filler fill) : FFill(fill) {}

    /** The slots; the defaults are filled at the first call. */
    const std::array<TRec, N>& Slots()
    {
        if (!FFilled) {
            FFilled = true; // the filler adds through this table
            FFill(*this);
        }
        return FSlots;
    }

    /** Puts the record into the first free slot; nothing when an entry of its key is listed
     *  or every slot is used. The record must be a used one. */
    void Add(const TRec& rec)
    {
        Slots();
        for (const TRec& slot : FSlots)
            if (Traits::Used(slot) && Traits::SameKey(slot, rec))
                return;
        for (TRec& slot : FSlots)
            if (!Traits::Used(slot)) {
                slot = rec;
                return;
            }
    }

    /** The last used slot the predicate accepts (tables were searched to the end); -1 when none. */
    template <typename Predicate>
    int LastIndexWhere(Predicate accepts)
    {
        int found = -1;
        const auto& all = Slots();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (Traits::Used(all[i]) && accepts(all[i]))
                found = int(i);
        return found;
    }

private:
    Filler FFill;
    bool FFilled = false;
    std::array<TRec, N> FSlots{};
};
