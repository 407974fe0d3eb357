// TStrParser: construction, the symbol table and the built-in names.
#include "calc/StrParser.h"

#include "calc/ParseError.h"
#include "numeric/ComplexVariant.h"

namespace zul {

TStrParser::TStrParser(TNoteEditor* ASource) : src(ASource) {
    FResultFont.Color = 0xFF0000; // blue
    FErrorFont.Color = 0x0000FF;  // red
    FOnDisplayResult = [](TStrParser& p, int start, int end, const std::u16string& text) {
        p.InsertResult(start, end, text);
    };
    FOnDisplayError = [](TStrParser& p, int pos, const std::u16string& text) {
        p.InsertError(pos, text);
    };
}

// An engine error pending in the statement is the cause of whatever goes wrong after it
// ("0/0 .. 5" is a division by zero, not a wrong range), so it is what the note shows.
void TStrParser::Error(int code) {
    if (FErrorCode != 0)
        return;
    if (!HP.FError.empty()) {
        FEngineMessage = HP.FError;
        code = errEngine;
    }
    FErrorCode = code;
}

TParseObj* TStrParser::FindObject(int /*from*/, int pos) const {
    return ObjList.Find(FScanner.IdentView(pos));
}

const TParseObj* TStrParser::FindName(std::u16string_view name) const {
    std::u16string folded(name);
    for (char16_t& c : folded)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
    return ObjList.Find(folded);
}

// Enters the name at idPos; a name that exists is refused (the result is none and
// prevObj is the existing object).
TParseObj* TStrParser::EnterObject(int from, const TParseObj* ATemplate) {
    prevObj = FindObject(from, FScanner.idPos);
    if (prevObj != nullptr)
        return nullptr;
    auto obj = std::make_unique<TParseObj>(FScanner.idPos, VarObject);
    obj->NameStr = FScanner.GetIdent(FScanner.idPos);
    if (ATemplate != nullptr) {
        obj->obClass = ATemplate->obClass;
        obj->p = ATemplate->p;
        obj->cNum = ATemplate->cNum;
        obj->BuiltIn = ATemplate->BuiltIn;
    }
    FScanner.KeepId();
    return ObjList.Add(std::move(obj));
}

void TStrParser::RemoveObject(TParseObj* obj) {
    if (obj != nullptr)
        ObjList.Remove(obj);
}

// The built-ins are entered as EnterObject enters a template, without the template.
void TStrParser::EnterBuiltIn(std::u16string_view IdentStr, ObjectClass AClass, TObjData AData,
                              const Variant& AValue) {
    FScanner.AddToBuffer(IdentStr);
    TParseObj* obj = EnterObject(0, nullptr);
    if (obj == nullptr)
        return;
    obj->obClass = AClass;
    obj->p = std::move(AData);
    obj->cNum = AValue;
    obj->BuiltIn = true;
}

void TStrParser::CreateDoubleConst(std::u16string_view IdentStr, double re) {
    EnterBuiltIn(IdentStr, RConst, TConstData{re}, ComplexValue(re, 0));
}

void TStrParser::CreateBoolConst(std::u16string_view IdentStr, bool b) {
    EnterBuiltIn(IdentStr, BConst, TBoolData{b});
}

void TStrParser::CreateHPOp(std::u16string_view IdentStr, THPOperation AHPOp) {
    EnterBuiltIn(IdentStr, HPOp, AHPOp);
}

void TStrParser::CreateClassOp(std::u16string_view IdentStr, ObjectClass AClassOp) {
    EnterBuiltIn(IdentStr, AClassOp, std::monostate{});
}

void TStrParser::CreateProcOp(std::u16string_view IdentStr, std::string_view ParamStr,
                              TOnFuncCall AnExec) {
    EnterBuiltIn(IdentStr, FarProcCall,
                 TProcData{std::move(AnExec), std::string(ParamStr.substr(0, 20))});
}

void TStrParser::CreateBuiltIns() {
    CreateDoubleConst(u"Pi", 3.141592653589793);
    CreateHPOp(u"sqrt", hpSqrt);
    CreateHPOp(u"sqr", hpSqr);
    CreateHPOp(u"exp", hpExp);
    CreateHPOp(u"ln", hpLn);
    CreateHPOp(u"sin", hpSin);
    CreateHPOp(u"asin", hpInvSin);
    CreateHPOp(u"cos", hpCos);
    CreateHPOp(u"acos", hpInvCos);
    CreateHPOp(u"tan", hpTan);
    CreateHPOp(u"atan", hpInvTan);
    CreateHPOp(u"abs", hpAbs);
    CreateHPOp(u"inv", hpInv);
    CreateHPOp(u"sum", hpSum);
    CreateHPOp(u"len", hpLen);
    CreateClassOp(u"plot", ocPlot);
    CreateProcOp(u"FIX", "IB", [this](TDataStack& s, std::string_view) { FixProc(s, hpFix); });
    CreateProcOp(u"ENG", "IB", [this](TDataStack& s, std::string_view) { FixProc(s, hpEng); });
    CreateProcOp(u"SCI", "IB", [this](TDataStack& s, std::string_view) { FixProc(s, hpSci); });
    CreateProcOp(u"HEX", "I", [this](TDataStack& s, std::string_view) { HexProc(s); });
    CreateBoolConst(u"TRUE", true);
    CreateBoolConst(u"FALSE", false);
}

// FIX, SCI, ENG (digits, trim zeros): the settings stay with the engine, so they hold for
// the rest of this calculation and for later ones.
void TStrParser::FixProc(TDataStack& s, THPMode mode) {
    HP.KillZeros = s.PopBool();
    HP.Mode = mode;
    HP.FixLen = s.PopInt();
}

// HEX(n) makes the text "0x<n>" that nothing shows; kept for notes that call it.
void TStrParser::HexProc(TDataStack& s) {
    const std::int32_t n = s.PopInt();
    s.PushStr(Str80("0x" + std::to_string(n)));
}

} // namespace zul
