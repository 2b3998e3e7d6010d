/*
 * Const reads that find no match give 0, an empty text or a shared null. The non-const operator[]
 * goes through list() or record(), which discard a value of another kind, so even a read through
 * it can change the value.
 */
#include "platform/Value.h"

#include <cmath>
#include <cstdlib>

namespace rt {

namespace {
const Value& nullValue() {
    static const Value n;
    return n;
}
}  // namespace

double Value::toNumber() const {
    if (auto d = std::get_if<double>(&v_)) return *d;
    if (auto s = std::get_if<std::string>(&v_)) {
        char* end = nullptr;
        double d = std::strtod(s->c_str(), &end);
        // A leading number is enough: "12abc" gives 12, "abc" gives 0.
        return (end && end != s->c_str()) ? d : 0.0;
    }
    return 0.0;
}

int Value::toInt() const {
    double d = toNumber();
    if (std::isnan(d)) return 0;
    // Clamped first, since casting a double outside int's range is undefined.
    if (d > 2147483647.0) return 2147483647;
    if (d < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

std::string Value::toString() const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    if (auto d = std::get_if<double>(&v_)) {
        // Whole numbers print without decimals, 3 as "3" but 2.5 as "2.500000"; the bound keeps
        // the cast in range.
        if (std::floor(*d) == *d && std::fabs(*d) < 1e15) return std::to_string((long long)*d);
        return std::to_string(*d);
    }
    return "";
}

const Value& Value::operator[](size_t i) const {
    auto l = std::get_if<List>(&v_);
    if (!l || i >= l->size()) return nullValue();
    return (*l)[i];
}

Value& Value::operator[](size_t i) {
    auto& l = list();
    // Index 3 on an empty list makes four elements, the new ones null; growing may invalidate
    // references handed out earlier.
    if (i >= l.size()) l.resize(i + 1);
    return l[i];
}

const Value& Value::operator[](const std::string& k) const {
    auto r = std::get_if<Record>(&v_);
    if (!r) return nullValue();
    auto it = r->find(k);
    return it == r->end() ? nullValue() : it->second;
}

Value& Value::operator[](const std::string& k) { return record()[k]; }

size_t Value::size() const {
    if (auto l = std::get_if<List>(&v_)) return l->size();
    if (auto r = std::get_if<Record>(&v_)) return r->size();
    return 0;
}

bool Value::has(const std::string& k) const {
    auto r = std::get_if<Record>(&v_);
    return r && r->count(k);
}

void Value::erase(const std::string& k) {
    if (auto r = std::get_if<Record>(&v_)) r->erase(k);
}

Value::List& Value::list() {
    if (!std::holds_alternative<List>(v_)) v_ = List{};
    return std::get<List>(v_);
}

Value::Record& Value::record() {
    if (!std::holds_alternative<Record>(v_)) v_ = Record{};
    return std::get<Record>(v_);
}

}  // namespace rt
