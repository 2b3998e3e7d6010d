#include "system/MyDB.h"

#include "common/MyUtil.h"
#include "lib/SaveKey.h"
#include "platform/Http.h"

MyDB::MyDB() = default;
MyDB::~MyDB() = default;

void MyDB::_install(const std::string& domain, const std::string& appPrefix,
                    std::shared_ptr<rt::Store> store, int os) {
    so = std::move(store);
    if (domain.empty()) return;  // no app server: the report is sent again next start
    if (!request) request = std::make_shared<rt::HttpRequest>();
    request->onComplete = [this](int, const std::string&) {
        // Any reply counts: the installation is known to the server.
        if (!so) return;
        so->data[SaveKey::install] = 1;
        so->flush();
    };
    request->onError = [](const std::string&) {};  // silent; tried again at the next start
    request->load(
        "http://" + domain + "/install/" + appPrefix + "_install.php",
        {{"ram", std::to_string(MyUtil::xGetRandom(1, 99999))}, {"os", std::to_string(os)}});
}
