#pragma once

#include <jni.h>

#include <string>

namespace jni {

/// A Java string of UTF-8 `text` (a local reference; the caller deletes it). Goes through
/// UTF-16, so any text is safe, including characters outside the JVM's modified UTF-8;
/// each ill-formed sequence becomes U+FFFD (one per maximal subpart).
jstring newJavaString(JNIEnv* env, const std::string& text);
/// The UTF-8 text of a Java string; "" for null.
std::string toStdString(JNIEnv* env, jstring text);

} // namespace jni
