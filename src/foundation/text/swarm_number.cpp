#include "foundation/text/swarm_number.h"

namespace Packages::Quarnel::Utils {

const std::array<std::string_view, 91> SwarmNumber::SUFFIXES = {
    "",     "K",    "M",    "B",    "T",    "Qa",   "Qi",   "Sx",   "Sp",   "Oc",   "No",   "Dc",   "UDc",
    "DDc",  "TDc",  "QaDc", "QiDc", "SxDc", "SpDc", "ODc",  "NDc",  "Vi",   "UVi",  "DVi",  "TVi",  "QaVi",
    "QiVi", "SxVi", "SpVi", "OVi",  "NVi",  "Tg",   "UTg",  "DTg",  "TTg",  "QaTg", "QiTg", "SxTg", "SpTg",
    "OTg",  "NTg",  "Qd",   "UQd",  "DQd",  "TQd",  "QaQd", "QiQd", "SxQd", "SpQd", "OQd",  "NQd",  "Qq",
    "UQq",  "DQq",  "TQq",  "QaQq", "QiQq", "SxQq", "SpQq", "OQq",  "NQq",  "Sg",   "USg",  "DSg",  "TSg",
    "QaSg", "QiSg", "SxSg", "SpSg", "OSg",  "NSg",  "St",   "USt",  "DSt",  "TSt",  "QaSt", "QiSt", "SxSt",
    "SpSt", "OSt",  "NSt",  "Og",   "UOg",  "DOg",  "TOg",  "QaOg", "QiOg", "SxOg", "SpOg", "OOg",  "NOg",
};

namespace {

/// How many digits `value` has before the point beyond the first `digits`.
float SurplusDigits(float value, int digits) {
    return std::max(std::floor(std::log10(value)) - static_cast<float>(digits) + 1, 0.0f);
}

const auto registered = Class<SwarmNumber>("Packages.Quarnel.Utils.SwarmNumber")
                            .Property("F", &SwarmNumber::F)
                            .Method(
                                "Create", +[](float f) { return SwarmNumber(f); })
                            .Method("ToString", &SwarmNumber::ToString)
                            .Method("ToString", &SwarmNumber::operator std::string)
                            .Property(
                                "SUFFIXES", +[] {
                                    const auto& suffixes = SwarmNumber::SUFFIXES;
                                    return std::vector<std::string>(suffixes.begin(), suffixes.end());
                                });

} // namespace

std::string SwarmNumber::ToString(int digits) const {
    const float magnitude = std::abs(_value);
    const float scale = std::pow(10.0f, SurplusDigits(magnitude, digits));
    const float rounded = scale * Math::Round(magnitude / scale);
    if (!std::isfinite(rounded))
        return Text::FromNumber(_value);

    const float thousands = std::ceil(SurplusDigits(rounded, digits) / 3);
    const std::string mantissa = Text::FormatNumber(rounded / std::pow(10.0f, 3 * thousands), "G7");
    return Format("{0}{1}{2}", std::string_view(_value < 0 ? "-" : ""), mantissa,
                  At(SUFFIXES, Math::ToInt32(thousands)));
}

} // namespace Packages::Quarnel::Utils
