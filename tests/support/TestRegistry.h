#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <map>

// Each test file registers its Qt Test class once; the shared main runs the class named on the
// command line (CTest passes it), so one executable per folder serves many test classes.
std::map<QString, std::function<QObject*()>>& testRegistry();

template <class T>
struct TestRegistrar {
    explicit TestRegistrar(const char* name) { testRegistry()[QString::fromLatin1(name)] = [] { return new T; }; }
};

#define LC_TEST(Class) static TestRegistrar<Class> lcTestRegistrar_##Class(#Class);
// Marks a test class whose cases run once per back end (see tests/CMakeLists.txt).
#define LC_BOTH_BACKENDS
