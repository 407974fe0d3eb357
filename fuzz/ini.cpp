// The ini reader on arbitrary bytes: no crash, and its text reads back to the same sections.
#include "util/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zul::TIniFile ini;
    ini.SetText(bytes);
    for (const std::string& section : ini.ReadSections()) {
        for (const std::string& key : ini.ReadSection(section)) {
            const std::string value = ini.ReadString(section, key, "");
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
            (void)ini.WriteString(section, key, value);
        }
    }
    zul::TIniFile again;
    again.SetText(ini.Text());
    if (again.ReadSections() != ini.ReadSections())
        std::abort();
    return 0;
}
