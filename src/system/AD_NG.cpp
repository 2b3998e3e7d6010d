#include "system/AD_NG.h"

AD_NG::AD_NG(const std::string& domain, Main*) {
    if (!domain.empty()) url = "http://" + domain + "/api_v1/ad_ng_list.php";
    so = rt::Store::getLocal("ng_ad_string");
    if (!so->data["ngArray"].isList()) so->data["ngArray"] = rt::Value::List{};
    // The download itself belongs to the ad layer's full build; without it the list of an
    // earlier run (or the empty list) serves.
}

AD_NG::~AD_NG() = default;

std::vector<std::string> AD_NG::get_ng_list() const {
    std::vector<std::string> out;
    if (const auto* l = so->data["ngArray"].asList())
        for (const auto& v : *l) out.push_back(v.toString());
    return out;
}
