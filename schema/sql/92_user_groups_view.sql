-- Added after databases were made with the schema before it: the schema
-- manager runs only the statements past the count a database records, so new
-- objects go into a file of their own at the end, never into an earlier one.

-- Every group every user belongs to; the user lists of the desktop offer
-- only users who belong to at least one.
create view sy_ath_all_user_groups (user_code, group_code) as
  select gu.user_code, gu.group_code
    from sy_ath_groups_users gu;

grant select on sy_ath_all_user_groups to public;
