vela_add_reply_fuzz_target(fuzz_video_replies VideoRepliesFuzz.cpp)
# The card manager's loaders and queries over the same replies.
target_link_libraries(fuzz_video_replies PRIVATE vela_model)
