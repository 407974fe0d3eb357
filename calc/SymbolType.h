#pragma once
// The symbols of the note language, as the scanner delivers them.

#include <cstdint>

namespace zul {

// ORDER RELIED ON: the parser tests classes of symbols as ordinal ranges (the relations
// NEq..Lss, the statement starters). Do not reorder; append nothing before eof.
enum SymbolType : std::uint8_t {
    NoSym,
    VarDecl,
    ParDecl,
    ConstDecl,
    BeginSym,
    StartSeq,
    EndSeq,
    NotSym,
    AndSym,
    MulSym,
    ModSym,
    DivSym,
    Plus,
    Minus,
    OrSym,
    NEq,
    Gtr,
    GEq,
    LEq,
    Lss,
    Eql,
    Comma,
    RParen,
    LParen,
    RBrackets,
    LBrackets,
    Semicolon,
    Becomes,
    ReNum,
    IntNum,
    ComplexNum,
    StrConst,
    EndSym,
    IfSym,
    ThenSym,
    ElsIfSym,
    ElseSym,
    WhileSym,
    DoSym,
    ToSym,
    RepSym,
    UntSym,
    Times,
    DoublePoint,
    TwoPoint,
    RealSym,
    IntSym,
    BoolSym,
    StrSym,
    ArraySym,
    TextType,
    CaseSym,
    OfSym,
    ProcSym,
    FuncSym,
    PrgSym,
    ForSym,
    PointType,
    Ident,
    eof,
};

inline constexpr int kSymbolCount = eof + 1;

// A relation operator ("<>", ">", ">=", "<=", "<"); relies on the order above.
constexpr bool IsRelation(SymbolType s) {
    return s >= NEq && s <= Lss;
}

} // namespace zul
