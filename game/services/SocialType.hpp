/*
 * Selects a social network; SocialManager routes its calls by this value.
 */
#pragma once

enum class SocialType { FACEBOOK = 0, GOOGLE = 1 };
