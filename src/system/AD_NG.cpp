#include "system/AD_NG.h"

#include "common/MyUtil.h"

AD_NG::AD_NG(const std::string& domain, Main*) {
    if (!domain.empty()) url = "http://" + domain + "/api_v1/ad_ng_list.php";
    so = rt::Store::getLocal("ng_ad_string");
    if (!so->data["ngArray"].isList()) so->data["ngArray"] = rt::Value::List{};
    timeout_.onTimer = [this] { failed(); };
    // Without a server there is nothing to ask: the list of an earlier run (or the empty
    // list) serves.
    if (!url.empty()) download();
}

AD_NG::~AD_NG() {
    detach();
    retry_.stop();
}

std::vector<std::string> AD_NG::get_ng_list() const {
    std::vector<std::string> out;
    if (const auto* l = so->data["ngArray"].asList())
        for (const auto& v : *l) out.push_back(v.toString());
    return out;
}

void AD_NG::download() {
    retry_.onTimer = nullptr;
    request_.onComplete = [this](int status, const std::string& body) { replied(status, body); };
    request_.onError = [this](const std::string&) { failed(); };
    request_.load(url, {{"xram", std::to_string(MyUtil::xGetRandom(1, 1000))}});
    timeout_.reset();
    timeout_.start();
}

void AD_NG::detach() {
    request_.onComplete = nullptr;
    request_.onError = nullptr;
    request_.close();
    timeout_.stop();
}

void AD_NG::failed() {
    detach();
    // The retry timer keeps its beat from its first start.
    retry_.onTimer = [this] { download(); };
    if (!retry_.running()) retry_.start();
}

void AD_NG::replied(int status, const std::string& body) {
    if (status < 200 || status > 299) {
        // A server error page is not a list: keep the stored one and ask again.
        failed();
        return;
    }
    detach();
    retry_.stop();
    ++loadedCnt;
    rt::Value::List list = parseList(body);
    if (list.empty()) return;  // an empty reply keeps the stored list
    so->data["ngArray"] = std::move(list);
    so->flush();
}

rt::Value::List AD_NG::parseList(const std::string& body) {
    const std::string text = MyUtil::trim(body);
    rt::Value::List list;
    if (text.empty()) return list;
    size_t from = 0;
    for (;;) {
        size_t at = text.find("\r\n", from);
        list.push_back(
            rt::Value(text.substr(from, at == std::string::npos ? std::string::npos : at - from)));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    return list;
}
