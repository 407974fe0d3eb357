#pragma once
// TParseObj: a name of a note (variable, range, vector, matrix, built-in function,
// procedure, constant), and TObjectList, the symbol table of one calculation.

#include "numeric/ComplexArrays.h"
#include "numeric/DataStack.h"
#include "numeric/HPCalc.h"
#include "numeric/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zul {

// ORDER FIXED: the kinds keep their ordinals.
enum ObjectClass : std::uint8_t {
    RWVars,
    RVars,
    FarProcCall,
    FarFuncCall,
    RConst,
    IConst,
    BConst,
    HPOp,
    ocRange,
    ocVector,
    ocPlot,
    ocMatrix,
    SConst,
    LocProcCall,
    LocFuncCall,
    VarObject,
    LocVarObj,
    LocConstObj,
};

// A procedure of the note language: pops its arguments (typed by parStr) from the stack.
using TOnFuncCall = std::function<void(TDataStack& AStack, std::string_view AParam)>;

// The kind-dependent data of a parse object; which alternative is held follows obClass.
struct TProcData {
    TOnFuncCall Exec;
    std::string parStr; // one letter per parameter: I integer, R real, B boolean, S string
};
struct TConstData {
    double dValue = 0;
};
// Invariant: rgBy != 0, all finite, and Count = the number of values from rgStart to
// rgEnd by rgBy, 1 ... kMaxRangeCount (checked where a range is made).
struct TRangeData {
    double rgStart = 0;
    double rgEnd = 0;
    double rgBy = 1;
    double rgInc = 0; // current value, advanced by vector definitions
    int Count = 0;
};
struct TBoolData {
    bool bc = false;
};
struct TStringData {
    std::u16string sc;
};
using TObjData = std::variant<std::monostate, TProcData, THPOperation, TConstData, TRangeData,
                              TBoolData, TStringData>;

class TParseObj {
public:
    TParseObj(int AName, ObjectClass AClass) : Name(AName), obClass(AClass) {}

    int Name = 0; // buffer position of the name in the scanner
    std::u16string NameStr;
    ObjectClass obClass = VarObject;
    TComplexArray vecAr;
    TComplexMatrix m;
    Variant cNum; // empty until a value is assigned
    TObjData p;
    bool BuiltIn = false; // entered by CreateBuiltIns; prose never removes it

    TRangeData& Range() { return std::get<TRangeData>(p); }
    const TRangeData& Range() const { return std::get<TRangeData>(p); }
};

// The names of one calculation, oldest first. Lookup goes through an index by name, and a
// name is entered at most once (EnterObject refuses known names), so the index holds the
// newest object of each name. Removed objects leave the list and the index but stay alive
// until Clear, so a pointer held by a running statement never dangles.
class TObjectList {
public:
    void Clear();
    int Count() const { return int(FItems.size()); }
    TParseObj* Items(int i) const { return FItems[std::size_t(i)]; }
    TParseObj* Last() const { return FItems.empty() ? nullptr : FItems.back(); }

    TParseObj* Find(std::u16string_view name) const;
    TParseObj* Add(std::unique_ptr<TParseObj> obj);
    // Takes obj out of the list, keeping the order of the others.
    void Remove(TParseObj* obj);
    bool Contains(const TParseObj* obj) const;

private:
    // Open addressing with linear probing: a slot holds a name's hash and its object, so a
    // lookup touches one contiguous slot array and, on a hash match, the one object.
    // Invariant: FSlots.size() is a power of two, at most 3/4 of it is in use (live or
    // removed), and every live object is in the slot its probe sequence reaches first.
    struct TSlot {
        std::size_t hash = 0;
        TParseObj* obj = nullptr; // nullptr: empty; kRemoved: a removed entry
    };
    static std::size_t HashOf(std::u16string_view name) {
        return std::hash<std::u16string_view>{}(name);
    }
    std::size_t SlotOf(std::u16string_view name, std::size_t hash) const;
    void Grow();

    std::vector<std::unique_ptr<TParseObj>> FStore;
    std::vector<TParseObj*> FItems;
    std::vector<TSlot> FSlots;
    std::size_t FUsed = 0; // live and removed slots
};

} // namespace zul
