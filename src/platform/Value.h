#pragma once
// A dynamic value for the save store: nothing, a number, a text, a list or a record.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rt {

class Value {
  public:
    using List = std::vector<Value>;
    using Record = std::map<std::string, Value>;

    Value() = default;
    Value(double n) : v_(n) {}
    Value(int n) : v_(static_cast<double>(n)) {}
    Value(long long n) : v_(static_cast<double>(n)) {}
    Value(bool b) : v_(b ? 1.0 : 0.0) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(List l) : v_(std::move(l)) {}
    Value(Record r) : v_(std::move(r)) {}

    bool isNull() const { return v_.index() == 0; }
    bool isNumber() const { return v_.index() == 1; }
    bool isString() const { return v_.index() == 2; }
    bool isList() const { return v_.index() == 3; }
    bool isRecord() const { return v_.index() == 4; }

    /// Integer reading as the game's readers do: absent or non-numeric reads 0, a
    /// numeric text reads as its number, reals truncate toward zero.
    int toInt() const;
    double toNumber() const;
    std::string toString() const;

    /// List element; reading past the end gives a shared null. Writing grows the list.
    const Value& operator[](size_t i) const;
    Value& operator[](size_t i);
    /// Record member; reading an absent key gives a shared null. Writing creates it.
    const Value& operator[](const std::string& k) const;
    Value& operator[](const std::string& k);
    const Value& operator[](const char* k) const { return (*this)[std::string(k)]; }
    Value& operator[](const char* k) { return (*this)[std::string(k)]; }

    size_t size() const;  ///< list length or record size, 0 otherwise
    bool has(const std::string& k) const;
    void erase(const std::string& k);
    List& list();      ///< makes this a list if it is not one
    Record& record();  ///< makes this a record if it is not one
    const List* asList() const { return std::get_if<List>(&v_); }
    const Record* asRecord() const { return std::get_if<Record>(&v_); }

    bool operator==(const Value& o) const { return v_ == o.v_; }

  private:
    std::variant<std::monostate, double, std::string, List, Record> v_;
};

}  // namespace rt
