-- Added after databases were made with the schema before it: new objects go
-- into a file of their own at the end (see 92_user_groups_view.sql).

SET TERM ^ ;

-- The graves of one contact: those on the deeds the contact is linked to and
-- those reserved for the contact (the grave lists of a contact join it).
create procedure QV_CONTACTS_GRAVESFORID (CONTACTID integer)
returns (
  LEVEL1 VX4_ALPHA12, LEVEL2 QV_PLOT_LEVEL, LEVEL3 QV_PLOT_LEVEL, LEVEL4 QV_PLOT_LEVEL,
  LEVEL5 QV_PLOT_LEVEL
) as
begin
  for select p.LEVEL1, p.LEVEL2, p.LEVEL3, p.LEVEL4, p.LEVEL5
        from QV_CONTACTS_DEEDS cd
        join CEMPLOT p on p.CODE = cd.DEEDCEMCODE and p.DEEDNBR = cd.DEEDNBR
       where cd.CONTACT_ID = :CONTACTID
      union
      select r.LEVEL1, r.LEVEL2, r.LEVEL3, r.LEVEL4, r.LEVEL5
        from QV_PLOT_RESERVED_CONTACTS r
       where r.CONTACT_ID = :CONTACTID
        into :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5
  do
    suspend;
end^

SET TERM ; ^

commit;
